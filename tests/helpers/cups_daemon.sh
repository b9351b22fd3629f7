#!/bin/sh
# Starts or stops a private print daemon for the print-queue tests:
#   cups_daemon.sh start DIR   a daemon on DIR/cups.sock with the raw queue "fakecutter", whose
#                              jobs are appended to the file DIR/fakecutter.out, a second daemon on
#                              DIR/empty/cups.sock with no queue at all, and a third on
#                              DIR/pages/cups.sock whose default queue "letterpdf" is a page
#                              printer (letter media, no margins) writing to DIR/pages/letterpdf.out,
#                              with two more page printers of the same kind, "My-PDF-Printer" and
#                              "Epilog-Laser", writing to DIR/pages/<name>.out
#   cups_daemon.sh stop DIR    stops both and removes DIR
# Neither daemon listens on a network port or browses the network.
set -eu

cmd=${1:?start or stop}
dir=${2:?folder}

write_config() {
    root=$1
    mkdir -p "$root/spool/temp" "$root/cache" "$root/log" "$root/state" "$root/ppd" "$root/bin"
    # Debian's daemon writes nothing for a raw queue on a "file:" device unless the filters of
    # the full print system are installed, so the queue's device is this small backend, which
    # appends each job to the file its URI names.
    ln -sf /usr/lib/cups/daemon "$root/bin/daemon"
    mkdir -p "$root/bin/backend"
    cat >"$root/bin/backend/tofile" <<'BACKEND'
#!/bin/sh
if [ $# -eq 0 ]; then
    echo 'direct tofile "Unknown" "File in the test folder"'
    exit 0
fi
out=${DEVICE_URI#tofile:}
if [ -n "${6:-}" ]; then cat "$6" >>"$out"; else cat >>"$out"; fi
BACKEND
    chmod 755 "$root/bin" "$root/bin/backend" "$root/bin/backend/tofile"
    cat >"$root/cupsd.conf" <<CONF
Listen $root/cups.sock
Browsing Off
BrowseLocalProtocols none
DefaultAuthType None
LogLevel warn
PreserveJobHistory Yes
PreserveJobFiles No
MaxJobs 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF
    user=$(id -un)
    [ "$(id -u)" -eq 0 ] && user=lp
    cat >"$root/cups-files.conf" <<CONF
FileDevice Yes
User $user
ServerRoot $root
ServerBin $root/bin
StateDir $root/state
CacheDir $root/cache
RequestRoot $root/spool
TempDir $root/spool/temp
AccessLog $root/log/access_log
ErrorLog $root/log/error_log
PageLog $root/log/page_log
CONF
}

start_daemon() {
    root=$1
    # Its output goes to a file: a daemon holding the caller's pipes would keep ctest waiting.
    /usr/sbin/cupsd -c "$root/cupsd.conf" -s "$root/cups-files.conf" -f \
        </dev/null >"$root/log/cupsd.out" 2>&1 &
    echo $! >"$root/cupsd.pid"
    tries=0
    until [ -S "$root/cups.sock" ]; do
        tries=$((tries + 1))
        if [ $tries -gt 100 ]; then
            echo "the print daemon in $root did not start" >&2
            cat "$root/log/error_log" >&2 2>/dev/null || true
            exit 1
        fi
        sleep 0.1
    done
}

stop_daemon() {
    root=$1
    if [ -f "$root/cupsd.pid" ]; then
        pid=$(cat "$root/cupsd.pid")
        kill "$pid" 2>/dev/null || true
        tries=0
        while kill -0 "$pid" 2>/dev/null && [ $tries -lt 50 ]; do
            tries=$((tries + 1))
            sleep 0.1
        done
        kill -9 "$pid" 2>/dev/null || true
    fi
}

case "$cmd" in
start)
    [ -d "$dir" ] && "$0" stop "$dir"
    mkdir -p "$dir/empty" "$dir/pages"
    chmod 755 "$dir" "$dir/empty" "$dir/pages"
    write_config "$dir"
    write_config "$dir/empty"
    write_config "$dir/pages"
    : >"$dir/fakecutter.out"
    for queue in letterpdf My-PDF-Printer Epilog-Laser; do
        : >"$dir/pages/$queue.out"
        chmod 666 "$dir/pages/$queue.out"
    done
    : >"$dir/fakecutter.out"
    chmod 666 "$dir/fakecutter.out"
    start_daemon "$dir"
    start_daemon "$dir/empty"
    start_daemon "$dir/pages"
    CUPS_SERVER="$dir/cups.sock" /usr/sbin/lpadmin -p fakecutter -E -v "tofile:$dir/fakecutter.out"
    for queue in letterpdf My-PDF-Printer Epilog-Laser; do
        CUPS_SERVER="$dir/pages/cups.sock" /usr/sbin/lpadmin -p "$queue" -E \
            -v "tofile:$dir/pages/$queue.out" -o media-default=na_letter_8.5x11in
    done
    CUPS_SERVER="$dir/pages/cups.sock" /usr/sbin/lpadmin -d letterpdf
    ;;
stop)
    stop_daemon "$dir/pages"
    stop_daemon "$dir/empty"
    stop_daemon "$dir"
    rm -rf "$dir"
    ;;
*)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
