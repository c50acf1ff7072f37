# Sourced by tools/bootstrap: keeps a system service that a package just
# installed from running. $sudo is the caller's ("" as root).
#
# Debian's init scripts stop a service by its pid file and then, through
# init-d-script, every process of the service's executable: for snmpd that
# would take down the agents that tests of this and other checkouts run.
# So the init script is never called; the system's own agent is stopped by
# its pid file, and only when it has one.
disable_system_service() {
  local service=$1 run=${VEL_RUN_DIR:-/run}
  if [ -d "$run/systemd/system" ]; then
    $sudo systemctl disable --now "$service.service"
  elif [ -x "/etc/init.d/$service" ]; then
    $sudo update-rc.d "$service" disable
    local pidfile="$run/$service.pid"
    if [ -f "$pidfile" ]; then
      $sudo start-stop-daemon --stop --quiet --oknodo --retry 5 --pidfile "$pidfile" --exec "/usr/sbin/$service"
    fi
  fi
}
