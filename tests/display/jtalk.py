"""Japanese speech as Open JTalk makes it: the reading of a line (the words it
found and how it pronounces each) and the seconds it takes to say at the
voice's default speed.

Open JTalk and its dictionary come from Debian's main (open-jtalk,
open-jtalk-mecab-naist-jdic); its voice, hts-voice-nitech-jp-atr503-m001, is in
contrib, which the machine's apt need not have: voice() fetches it from the
same archive through a sources list of its own and unpacks it into a cache
folder, installing nothing."""

import glob
import os
import re
import shutil
import struct
import subprocess
import tempfile
import wave

DICTIONARY = "/var/lib/mecab/dic/open-jtalk/naist-jdic"
VOICE_PACKAGE = "hts-voice-nitech-jp-atr503-m001"
VOICE_FILE = "usr/share/hts-voice/nitech-jp-atr503-m001/nitech_jp_atr503_m001.htsvoice"
KEYRING = "/usr/share/keyrings/debian-archive-keyring.gpg"


class Unavailable(Exception):
    """Open JTalk, its dictionary or its voice cannot be had here."""


def missing_tools():
    """What of Open JTalk is not installed, in words; empty when it all is."""
    missing = []
    if not shutil.which("open_jtalk"):
        missing.append("open_jtalk (the package open-jtalk)")
    if not os.path.isfile(os.path.join(DICTIONARY, "sys.dic")):
        missing.append(f"its dictionary in {DICTIONARY} (the package open-jtalk-mecab-naist-jdic)")
    return ", ".join(missing)


def _archive():
    """The archive and the release of this machine's Debian, as its apt reaches
    them: the first source of binary packages that is not the security one."""
    out = subprocess.run(["apt-get", "indextargets", "--format", "$(REPO_URI) $(RELEASE) $(TARGET_OF)"],
                         capture_output=True, text=True).stdout
    for line in out.splitlines():
        uri, release, kind = (line.split() + ["", "", ""])[:3]
        if kind == "deb" and "security" not in release and "/" not in release and "-" not in release:
            return uri, release
    raise Unavailable("apt knows no Debian archive to fetch the voice from (apt-get indextargets)")


def voice(cache):
    """The voice file, fetched into `cache` once: contrib of this machine's archive
    through a private sources list and package lists, `apt-get download`, `dpkg -x`."""
    found = os.path.join(cache, "root", VOICE_FILE)
    if os.path.isfile(found):
        return found
    missing = missing_tools()
    if missing:
        raise Unavailable(f"not installed: {missing}")
    uri, release = _archive()
    apt = os.path.join(cache, "apt")
    for folder in ("lists/partial", "cache/archives/partial"):
        os.makedirs(os.path.join(apt, folder), exist_ok=True)
    sources = os.path.join(apt, "sources.list")
    signed = f" [signed-by={KEYRING}]" if os.path.isfile(KEYRING) else ""
    with open(sources, "w") as f:
        f.write(f"deb{signed} {uri} {release} contrib\n")
    options = ["-o", f"Dir::Etc::SourceList={sources}", "-o", "Dir::Etc::SourceParts=/nonexistent",
               "-o", f"Dir::State::Lists={apt}/lists", "-o", f"Dir::Cache={apt}/cache",
               "-o", "APT::Sandbox::User=" + ("root" if os.getuid() == 0 else ""),
               "-o", "Debug::NoLocking=1", "-q"]
    for step in (["update"], ["download", VOICE_PACKAGE]):
        result = subprocess.run(["apt-get"] + options + step, cwd=apt, capture_output=True, text=True,
                                timeout=300)
        if result.returncode != 0:
            raise Unavailable(f"apt-get {step[0]} of {VOICE_PACKAGE} from {uri} {release} contrib failed: "
                              f"{(result.stderr or result.stdout).strip()[-400:]}")
    debs = glob.glob(os.path.join(apt, f"{VOICE_PACKAGE}_*.deb"))
    if not debs:
        raise Unavailable(f"apt-get download left no {VOICE_PACKAGE} package in {apt}")
    unpacked = tempfile.mkdtemp(dir=cache)
    subprocess.run(["dpkg", "-x", debs[0], unpacked], check=True)
    if not os.path.isfile(os.path.join(unpacked, VOICE_FILE)):
        raise Unavailable(f"{debs[0]} holds no {VOICE_FILE}")
    os.replace(unpacked, os.path.join(cache, "root"))
    return found


class OpenJTalk:
    """open_jtalk with the voice in `cache`: read() gives a line's words and
    their pronunciations, seconds() how long the line is said."""

    def __init__(self, cache):
        self.voice = voice(cache)
        self._done = {}

    def _run(self, line):
        if line not in self._done:
            with tempfile.TemporaryDirectory() as work:
                text, trace, sound = (os.path.join(work, name) for name in ("in.txt", "trace.txt", "out.wav"))
                with open(text, "w", encoding="utf-8") as f:
                    f.write(line + "\n")
                subprocess.run(["open_jtalk", "-x", DICTIONARY, "-m", self.voice, "-ot", trace, "-ow", sound, text],
                               check=True, capture_output=True, timeout=60)
                with open(trace, encoding="utf-8", errors="replace") as f:
                    words = _words(f.read())
                self._done[line] = (words, _spoken_seconds(sound))
        return self._done[line]

    def read(self, line):
        """The words Open JTalk found in the line: (surface, pronunciation) pairs,
        the surface in the full-width forms it turns text into."""
        return self._run(line)[0]

    def seconds(self, line):
        return self._run(line)[1]

    def reading(self, line):
        """The line as Open JTalk says it, words apart: "イチ イ ニ ナリマシタ"."""
        return " ".join(said for _, said in self.read(line) if said != "、")


def _words(trace):
    """The words of a trace's text analysis: one line a word, "surface,part of
    speech,…,reading,pronunciation,accent,…"."""
    section = trace.split("[Text analysis result]", 1)[-1].split("[Output label]", 1)[0]
    words = []
    for line in section.strip().splitlines():
        fields = line.split(",")
        if len(fields) >= 10:
            words.append((fields[0], fields[9].replace("\u2019", "")))
    return words


def _spoken_seconds(path):
    """The sound's length from its first loud sample to its last: the silence
    that the voice puts before and after a line is not heard as speech."""
    with wave.open(path) as sound:
        rate, frames = sound.getframerate(), sound.readframes(sound.getnframes())
    samples = struct.unpack(f"<{len(frames) // 2}h", frames)
    loud = [i for i, sample in enumerate(samples) if abs(sample) > 327]  # 1 % of full scale
    return (loud[-1] + 1 - loud[0]) / rate if loud else 0.0


FULL_WIDTH = {chr(c): chr(c + 0xFEE0) for c in range(0x21, 0x7F)}


def full_width(text):
    """Text in the full-width forms Open JTalk's analysis shows: "Tab" -> "Ｔａｂ"."""
    return "".join(FULL_WIDTH.get(c, c) for c in text)


def misread(jtalk, line, misreadings):
    """The misreadings of a line: for each (surface, wrong pronunciation, what is
    wrong) of the table whose surface Open JTalk found with that pronunciation,
    a sentence; the surface "" matches any word that is read so."""
    words = jtalk.read(line)
    found = []
    for surface, wrong, why in misreadings:
        for word, said in words:
            if (not surface or word == full_width(surface)) and re.fullmatch(wrong, said):
                found.append(f"{line!r}: {word} read {said} ({why}); read as {jtalk.reading(line)}")
    return found
