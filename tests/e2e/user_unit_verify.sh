#!/usr/bin/env bash
# The installed systemd user unit passes `systemd-analyze --user verify` without a
# single remark. There is no user manager here to start it under (no systemd as
# PID 1), so the unit's start is not tried. Skips (77) without systemd-analyze.
source "$(dirname "$0")/lib.sh"
command -v systemd-analyze >/dev/null || { echo "SKIP: systemd-analyze not installed"; exit 77; }
[ -n "${QUELLMARK_BUILD_DIR:-}" ] || fail "QUELLMARK_BUILD_DIR not set"

prefix="$E2E_TMP/prefix"
cmake --install "$QUELLMARK_BUILD_DIR" --prefix "$prefix" >"$E2E_TMP/install.log" 2>&1 ||
    fail "cmake --install failed"
unit="$prefix/lib/systemd/user/quellmark.service"

# A home with the operator's settings, as the unit's EnvironmentFile expects.
export HOME="$E2E_TMP/home"
mkdir -p "$HOME/.config/quellmark"
cp "$prefix/share/doc/quellmark/examples/quellmark.conf" "$HOME/.config/quellmark/"

rc=0
systemd-analyze --user verify "$unit" >"$E2E_TMP/verify.log" 2>&1 || rc=$?
[ "$rc" -eq 0 ] || fail "systemd-analyze verify failed ($rc)"
# Unknown keys and the like are only warnings: any remark on the unit fails.
if grep -q "quellmark" "$E2E_TMP/verify.log"; then fail "remarks on the unit"; fi

grep -qx "Restart=on-failure" "$unit" || fail "no restart on failure"
# The program says when it is ready, and its dispatch keeps the watchdog fed.
grep -qx "Type=notify" "$unit" || fail "not a notify unit"
grep -qx "WatchdogSec=60" "$unit" || fail "no watchdog"
# A second copy on a running one's port ends with 3: not to be started again.
grep -qx "RestartPreventExitStatus=3" "$unit" || fail "a refused second copy would be restarted"
grep -qx "EnvironmentFile=%h/.config/quellmark/quellmark.conf" "$unit" || fail "no settings file"
grep -qx 'Environment=QT_LOGGING_RULES=quellmark.\*=true' "$unit" || fail "logging not on"
echo "user unit verify: ok"
