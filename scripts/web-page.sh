# Sourced by the scripts that serve the web build (build-web/bin) on loopback.
#   start_web_page PORT LOG    serves it on 127.0.0.1:PORT (0: a free port); sets web_page_pid and
#                              web_page_port, or fails saying why when the server did not answer
#   stop_web_page              stops it again (safe to call twice)
#   serve_page_with_backend BIN_DIR LOG_DIR
#                              the dev backend from BIN_DIR (state in memory) and the page beside it;
#                              sets backend_url and page_url (the page pointed at that backend), or
#                              exits saying why. stop_page_with_backend stops both.
. "$(dirname "${BASH_SOURCE[0]}")/dev-server.sh"
web_page_pid=""
web_page_port=""

start_web_page() {
  local port=$1 log=$2
  [ "$port" != 0 ] || port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/bin >"$log" 2>&1 &
  web_page_pid=$!
  web_page_port=$port
  for _ in $(seq 50); do
    curl -fs "http://127.0.0.1:$port/boxwind.html" >/dev/null && return 0
    kill -0 "$web_page_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "web: the page server on port $port did not answer (see $log)" >&2
  stop_web_page
  return 1
}

stop_web_page() {
  if [ -n "$web_page_pid" ]; then
    # Python's server ends on the signal itself, so its status is the signal's: not a failure.
    kill "$web_page_pid" 2>/dev/null || true
    wait "$web_page_pid" 2>/dev/null || true
  fi
  web_page_pid=""
}

serve_page_with_backend() {
  local bin=$1 logs=$2
  start_dev_server "$bin" ":memory:" "$logs/server.log"
  [ -n "$dev_server_address" ] || { echo "web: the development backend did not start (see $logs/server.log)" >&2; exit 1; }
  start_web_page 0 "$logs/page-server.log" || exit 1
  backend_url="http://$dev_server_address/tracker"
  page_url="http://127.0.0.1:$web_page_port/boxwind.html?backend-url=$backend_url"
}

stop_page_with_backend() { stop_web_page; stop_dev_server; }
