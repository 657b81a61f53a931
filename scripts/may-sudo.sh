# Sourced by the scripts that install into the system: may_sudo answers whether the current
# user may use sudo, without asking for a password.  Either sudo lets them in now (no password
# needed, or one given a moment ago), or they are in a group that the system's sudoers lets in
# (sudo on Debian, wheel or admin elsewhere), so that the password sudo asks for is theirs.  A
# user who is neither would only meet a password prompt that cannot succeed.
may_sudo() {
  command -v sudo >/dev/null &&
    { sudo -n true 2>/dev/null || id -nG | tr ' ' '\n' | grep -qxE 'sudo|wheel|admin'; }
}
