"""The ranking file as the display cases write and read it, known here alone: twenty
values, name and time of ranks 1 to 10, each in CP932 as the program stores it, with
byte k (counted from 1) raised by k modulo 256, each line ended by CR LF.
tests/rankfiletext.h is the same for the Qt tests."""

from checks import check

# What a rank that holds no result shows.
FREE = ("Nothing", "9:59:59:9")


def scramble(text):
    """The stored bytes of one value."""
    return bytes((byte + k) % 256 for k, byte in enumerate(text.encode("cp932"), start=1))


def unscramble(data):
    """The text of one stored value; bytes that are no CP932 text come back replaced."""
    return bytes((byte - k) % 256 for k, byte in enumerate(data, start=1)).decode("cp932", errors="replace")


def table_of(*entries):
    """The twenty values of a table whose first ranks hold these (name, time) entries,
    the rest free."""
    values = [value for entry in entries for value in entry]
    return values + list(FREE) * (10 - len(entries))


def file_of(values):
    """The file's bytes for twenty values."""
    return b"".join(scramble(value) + b"\r\n" for value in values)


def write_table(path, values):
    with open(path, "wb") as f:
        f.write(file_of(values))


def read_values(path):
    """The twenty values of the file as the program wrote it: exactly twenty lines, each
    ended by CR LF, or the case fails."""
    with open(path, "rb") as f:
        data = f.read()
    lines = data.split(b"\r\n")
    check(len(lines) == 21 and lines[-1] == b"" and b"\r" not in data.replace(b"\r\n", b""),
          f"the ranking file should be 20 lines, each ending in CR LF: {data!r}")
    return [unscramble(line) for line in lines[:20]]


def read_table(path):
    """The ten entries of the file as (name, time)."""
    values = read_values(path)
    return [(values[2 * k], values[2 * k + 1]) for k in range(10)]
