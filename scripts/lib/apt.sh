# Shared by every script that installs Debian packages; source it, do not run it.
#
#   apt_missing PKG...      prints the packages of the list that are not installed
#   apt_install PKG...      installs those of them that are missing (nothing to do: no root needed)
#   as_root CMD...          runs a command as root: directly when root, otherwise through sudo
#   require_root WHAT       stops with a clear message unless root or sudo is at hand
#
# Every apt-get call waits up to 10 minutes for the package system's locks (a fresh machine runs
# its daily apt jobs at boot) and retries failed downloads; package lists are refreshed once per
# run, before the first installation, so a machine without lists can install.

apt_lock_wait_seconds=600
apt_lists_fresh=0

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
    return
  fi
  # sudo resets the environment: what apt must see (the front end, a proxy) is passed through env.
  local keep=(DEBIAN_FRONTEND="${DEBIAN_FRONTEND:-noninteractive}") name
  for name in http_proxy https_proxy ftp_proxy no_proxy HTTP_PROXY HTTPS_PROXY FTP_PROXY NO_PROXY; do
    [ -z "${!name:-}" ] || keep+=("$name=${!name}")
  done
  sudo env "${keep[@]}" "$@"
}

require_root() {
  [ "$(id -u)" -eq 0 ] && return 0
  if ! command -v sudo >/dev/null 2>&1; then
    echo "$1 needs root: run this script as root, or install sudo and run it as a user allowed to use it." >&2
    exit 1
  fi
  echo "$1 needs root: using sudo." >&2
}

apt_is_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

apt_missing() {
  local p
  for p in "$@"; do apt_is_installed "$p" || echo "$p"; done
}

apt_get() {
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$apt_lock_wait_seconds" \
    -o Acquire::Retries=3 "$@"
}

# DPkg::Lock::Timeout covers the dpkg lock only; the lists' lock of an update is waited for here.
apt_update() {
  local deadline=$((SECONDS + apt_lock_wait_seconds)) errors told=0
  while :; do
    { errors=$(apt_get update -qq 2>&1 1>&3); } 3>&1 && return 0
    if ! grep -q "Could not get lock" <<<"$errors" || [ "$SECONDS" -ge "$deadline" ]; then
      printf '%s\n' "$errors" >&2
      return 1
    fi
    [ "$told" -eq 1 ] || echo "Waiting for another program's update of the package lists..." >&2
    told=1
    sleep 5
  done
}

apt_install() {
  local missing
  mapfile -t missing < <(apt_missing "$@")
  [ ${#missing[@]} -gt 0 ] || return 0
  require_root "Installing ${missing[*]}"
  if [ "$apt_lists_fresh" -eq 0 ]; then
    apt_update
    apt_lists_fresh=1
  fi
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
}
