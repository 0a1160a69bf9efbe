#!/bin/sh
# Prints the first archive of binary packages, not the security one, of this
# machine's apt sources: the mirror that the chroots of other releases are made
# from. Read from the deb822 stanzas (Types:, URIs:, Suites:, Enabled: lines,
# each stanza ended by an empty line), then the one-line entries
# ("deb [options] URI suite ...").
# Usage: scripts/apt-mirror.sh
set -eu
for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk 'function flush() {
             if (uri != "" && types ~ /[ \t]deb([ \t]|$)/ && suites !~ /-security/ && enabled !~ /no/ && !found) {
                 print uri; found = 1
             }
             uri = ""; types = ""; suites = ""; enabled = ""
         }
         /^[ \t]*$/ { flush(); next }
         tolower($1) == "types:" { types = $0 }
         tolower($1) == "uris:" { uri = $2 }
         tolower($1) == "suites:" { suites = $0 }
         tolower($1) == "enabled:" { enabled = tolower($2) }
         END { flush() }' "$file"
done
cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    awk '$1 == "deb" { i = 2; if ($2 ~ /^\[/) while ($i !~ /\]$/) i++; if ($2 ~ /^\[/) i++
                       if ($(i + 1) !~ /-security/) print $i }'
