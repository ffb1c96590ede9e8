# shellcheck shell=bash
# What bench/measure_resident.sh and bench/side_by_side.sh share, sourced
# by both: the network namespaces with their veth target, Wenlox's home,
# the far end's light traffic, the figures of a running program read from
# /proc, and the removal of everything they made, also when they fail or
# are interrupted. A program's figures are those of its tree: the process
# started and every process below it, so that a program started through a
# shell counts as itself.

madeSpaces=()
madeFolders=()
startedProcesses=()

# Notes a process started in the background, to be ended at the end.
remember() { startedProcesses+=("$1"); }

# True while the process runs (a zombie has ended).
alive() {
  local state
  state="$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1)"
  [ -n "$state" ] && [ "$state" != Z ]
}

# True once the process has ended, waiting up to SECONDS for it.
endsWithin() {
  local tenths=$(($2 * 10))
  while [ "$tenths" -gt 0 ]; do
    alive "$1" || return 0
    sleep 0.1
    tenths=$((tenths - 1))
  done
  ! alive "$1"
}

# The process and every process below it that still runs, parents first.
processTree() {
  local child
  alive "$1" || return 0
  echo "$1"
  for child in $(cat /proc/"$1"/task/*/children 2>/dev/null || true); do processTree "$child"; done
}

# Ends a started process with what it started. What runs under a shell or
# strace is signalled first, so that these end by themselves once it has
# ended; SIGTERM first, SIGKILL to what is left five seconds later.
endTree() {
  local root="$1" below
  below="$(processTree "$root" | tail -n +2)"
  if [ -n "$below" ]; then
    # shellcheck disable=SC2086
    kill $below 2>/dev/null || true
    endsWithin "$root" 2 || kill "$root" 2>/dev/null || true
  else
    kill "$root" 2>/dev/null || true
  fi
  # shellcheck disable=SC2046
  endsWithin "$root" 5 || kill -KILL $(processTree "$root") 2>/dev/null || true
  wait "$root" 2>/dev/null || true
}

removeWhatWasMade() {
  set +e
  local process space
  for process in "${startedProcesses[@]}"; do endTree "$process"; done
  # Whatever still runs in the run's own namespaces is the run's.
  for space in "${madeSpaces[@]}"; do
    ip netns pids "$space" 2>/dev/null | xargs -r kill -KILL 2>/dev/null
    ip netns del "$space" 2>/dev/null
  done
  [ ${#madeFolders[@]} -eq 0 ] || rm -rf "${madeFolders[@]}"
}
trap removeWhatWasMade EXIT
trap 'exit 130' INT TERM

# A folder of the run's own, named NAME.XXXXXX, in the variable VARIABLE;
# removed at the end. It lies in TMPDIR, else on disk, not in memory, so
# that the writes cost their fsyncs as they would for a user.
makeFolder() {
  local made
  made="$(mktemp -d "${TMPDIR:-/var/tmp}/$2.XXXXXX")"
  madeFolders+=("$made")
  printf -v "$1" '%s' "$made"
}

# SPACE holds the veth link GPRS (10.203.0.1), whose other end `peer`
# (10.203.0.2) lies in PEER_SPACE.
makeLink() {
  local space="$1" peerSpace="$2" each
  for each in "$space" "$peerSpace"; do
    ip netns add "$each"
    madeSpaces+=("$each")
    ip netns exec "$each" sysctl -qw net.ipv6.conf.all.disable_ipv6=1 \
      net.ipv6.conf.default.disable_ipv6=1
  done
  ip -n "$space" link add GPRS type veth peer name peer netns "$peerSpace"
  ip -n "$space" address add 10.203.0.1/30 dev GPRS
  ip -n "$peerSpace" address add 10.203.0.2/30 dev peer
  ip -n "$peerSpace" link set peer up
  ip -n "$space" link set GPRS up
}

# Wenlox's home in HOME, its target GPRS and nothing else set; the
# environment that points it there, in the array wenloxVariables.
makeWenloxHome() {
  local home="$1"
  mkdir -p "$home/config/wenlox" "$home/data" "$home/cache" "$home/runtime"
  chmod 0700 "$home/runtime"
  printf '%s\n\n%s\n%s\n' 'REGEDIT4' '[HKEY_CURRENT_USER\SOFTWARE\wenlox]' \
    '"connection"=hex:47,00,50,00,52,00,53,00,00,00' >"$home/config/wenlox/registry.reg"
  # shellcheck disable=SC2034
  wenloxVariables=(PATH="$PATH" HOME="$home" XDG_CONFIG_HOME="$home/config"
    XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime")
}

# One datagram of 200 bytes a second from the far end to GPRS (whose
# answers, ICMP, go back), so that the counters move by a kilobyte every few
# seconds and every calendar check writes. Its process is in `sender`.
startTraffic() {
  ip netns exec "$1" bash -c \
    'payload=$(head -c 200 /dev/zero | tr "\0" x); while sleep 1; do echo "$payload" >/dev/udp/10.203.0.1/9; done' 2>/dev/null &
  sender=$!
  remember "$sender"
}

# A field of the file /proc/PID/FILE ("Name: value" lines) summed over the
# processes of the tree.
procFieldSum() {
  local file="$1" field="$2" process
  for process in $(processTree "$3"); do
    awk -v name="$field:" '$1 == name { print $2 }' "/proc/$process/$file" 2>/dev/null || true
  done | awk '{ sum += $1 } END { print sum + 0 }'
}

# A field of /proc/PID/status summed over the tree (the memory fields in kB).
statusSum() { procFieldSum status "$1" "$2"; }

# Voluntary context switches (wake-ups from a wait) of every thread of the tree.
wakeUps() {
  local process
  for process in $(processTree "$1"); do
    cat /proc/"$process"/task/*/status 2>/dev/null | awk '$1 == "voluntary_ctxt_switches:" { print $2 }' || true
  done | awk '{ sum += $1 } END { print sum + 0 }'
}

# Time on a CPU, in user and kernel mode, of every thread of the tree, in ns.
cpuNanoseconds() {
  local process
  for process in $(processTree "$1"); do
    cat /proc/"$process"/task/*/schedstat 2>/dev/null | cut -d' ' -f1 || true
  done | awk '{ sum += $1 } END { printf "%.0f\n", sum }'
}

# A field of /proc/PID/io (e.g. write_bytes, syscw) summed over the tree.
ioSum() { procFieldSum io "$1" "$2"; }

# The heap blocks that Wenlox, started with the preloaded counter writing to
# REPORT, has asked for so far; its SIGUSR2 is one wake-up.
allocationsSoFar() {
  local process="$1" report="$2"
  rm -f "$report"
  kill -USR2 "$process"
  for _ in $(seq 100); do
    [ -s "$report" ] && break
    sleep 0.01
  done
  cat "$report"
}
