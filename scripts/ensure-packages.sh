#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when any
# is missing. Sourced by ./run and ./test.
QUELLMARK_PACKAGES=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-serialport-dev libgl-dev
    xvfb xauth xdotool x11-utils faketime poppler-utils
    fonts-dejavu-core fonts-liberation
    cups cups-client cups-filters
    python3 libfaketime
    dpkg-dev desktop-file-utils
    systemd # systemd-analyze, for the check of the installed user unit
    libsystemd-dev # sd_notify: ready, status and watchdog for the user unit
    clang libclang-rt-14-dev clang-format
    libreoffice-calc-nogui
    curl chromium python3-prometheus-client # the status server's end-to-end test
)

quellmark_ensure_packages() {
    local missing=()
    local pkg
    for pkg in "${QUELLMARK_PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
