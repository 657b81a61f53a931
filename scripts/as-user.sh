# Sourced by the scripts that build and run: as_user COMMAND... runs COMMAND as the user who
# started the script.  Through sudo that is $SUDO_USER, so that neither the checkout's build nor
# the editor is root's; otherwise the current user.
as_user() {
  if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
    local runtime
    runtime="/run/user/$(id -u "$SUDO_USER")"
    if [ -d "$runtime" ]; then
      runuser -u "$SUDO_USER" -- env XDG_RUNTIME_DIR="$runtime" "$@"
    else
      runuser -u "$SUDO_USER" -- "$@"
    fi
  else
    "$@"
  fi
}
