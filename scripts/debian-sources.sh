#!/usr/bin/env bash
# Prints the apt sources of one Debian release, one a line as mmdebstrap takes
# them: its suite, its -updates and its -security suite, component main, from
# the Debian archive and the security archive that this machine's apt sources
# name (a mirror or a proxy set up for this machine serves the new root too).
# Those two are told from other vendors' sources by the suites of the
# machine's own release; deb.debian.org serves what the sources do not name.
#   scripts/debian-sources.sh CODENAME
#   scripts/debian-sources.sh CODENAME HOST_CODENAME SOURCES_FILE...
set -euo pipefail

codename=${1:?usage: scripts/debian-sources.sh CODENAME [HOST_CODENAME SOURCES_FILE...]}
if [ $# -ge 2 ]; then
  host=$2
  files=("${@:3}")
else
  host=$(sed -n "s/^VERSION_CODENAME=//p" /etc/os-release 2>/dev/null)
  files=()
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] && files+=("$file")
  done
fi

uris=""
if [ ${#files[@]} -gt 0 ]; then
  # Both formats: one-line .list entries and deb822 .sources stanzas.
  uris=$(awk -v host="$host" '
    function judge(uri, suite) {
      if (suite == host && archive == "") archive = uri
      if (suite == host "-security" && security == "") security = uri
    }
    function stanza(   u, s, nu, ns, i, j) {
      if (types ~ /(^|[ \t])deb([ \t]|$)/) {
        nu = split(urilist, u, /[ \t]+/)
        ns = split(suites, s, /[ \t]+/)
        for (i = 1; i <= nu; i++) for (j = 1; j <= ns; j++) judge(u[i], s[j])
      }
      types = urilist = suites = ""
    }
    FNR == 1 { stanza() }
    FILENAME ~ /\.sources$/ {
      if ($0 ~ /^[ \t]*$/) stanza()
      else if (sub(/^[Tt]ypes:[ \t]*/, "")) types = $0
      else if (sub(/^URIs:[ \t]*/, "") || sub(/^[Uu]ris:[ \t]*/, "")) urilist = $0
      else if (sub(/^[Ss]uites:[ \t]*/, "")) suites = $0
      next
    }
    $1 == "deb" { sub(/\[[^]]*\]/, ""); $0 = $0; judge($2, $3) }
    END { stanza(); print archive " " security }
  ' "${files[@]}")
fi
read -r archive security <<<"$uris" || true
archive=${archive:-http://deb.debian.org/debian}
security=${security:-http://deb.debian.org/debian-security}
printf '%s\n' "deb $archive $codename main" "deb $archive $codename-updates main" \
  "deb $security $codename-security main"
