# Sourced by scripts/test and bench/run: starts a throwaway PostgreSQL
# cluster on a free local port, reachable through a Unix socket in its own
# folder, and stops it when the calling script exits.
#   start_throwaway_pg [extra postgres -c settings...]
# sets PGBIN, PGDIR, PGPORT, PGSOCKET (the socket file) and PG_CONNINFO.
# With PG_KEEP_DIR set, the cluster lives in that folder and survives: it is
# created there the first time and started again from it afterwards.
start_throwaway_pg() {
  PGBIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
  if [ -n "${PG_KEEP_DIR:-}" ]; then
    mkdir -p "$PG_KEEP_DIR"
    PGDIR=$(cd "$PG_KEEP_DIR" && pwd)
  else
    PGDIR=$(mktemp -d /tmp/kelba-pg.XXXXXX)
  fi
  PGPORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
  PGSOCKET="$PGDIR/.s.PGSQL.$PGPORT"
  if [ "$(id -u)" -eq 0 ]; then chown postgres:postgres "$PGDIR"; fi
  trap stop_throwaway_pg EXIT
  if [ ! -d "$PGDIR/data" ]; then
    as_pg "$PGBIN/initdb" -D "$PGDIR/data" -U postgres --auth=trust -E UTF8 --locale=C.UTF-8 >"$PGDIR/initdb.log" 2>&1 \
      || { cat "$PGDIR/initdb.log"; return 1; }
  fi
  local extra=""
  for s in "$@"; do extra="$extra -c $s"; done
  as_pg "$PGBIN/pg_ctl" -D "$PGDIR/data" -l "$PGDIR/server.log" -w \
    -o "-p $PGPORT -k $PGDIR -c listen_addresses='' -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200$extra" start >/dev/null \
    || { cat "$PGDIR/server.log"; return 1; }
  PG_CONNINFO="host=$PGDIR port=$PGPORT user=postgres dbname=postgres"
}

as_pg() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

stop_throwaway_pg() {
  [ -n "${PGDIR:-}" ] || return 0
  if [ -n "${PG_KEEP_DIR:-}" ]; then
    as_pg "$PGBIN/pg_ctl" -D "$PGDIR/data" -m fast stop >/dev/null 2>&1 || true
    return 0
  fi
  as_pg "$PGBIN/pg_ctl" -D "$PGDIR/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$PGDIR"
}
