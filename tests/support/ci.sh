# shellcheck shell=bash
# For test scripts: a test that cannot do its real part here (a tool missing) is skipped
# outside CI and fails in CI (CI set, other than "", "0" or "false"), where every test must
# run. Source it, then call `cannot_run SKIP-STATUS WHAT IS MISSING...`.

# Whether the tests run in CI, by the CI variable that CI services set.
in_ci() {
  [[ -n ${CI:-} && $CI != 0 && $CI != false ]]
}

# Says why the test cannot run, then exits: with SKIP-STATUS (what the caller counts as
# skipped) outside CI, with 1 in CI.
cannot_run() {
  local skip_status=$1
  shift
  if in_ci; then
    echo "FAIL: $* (CI runs every test: install it there)"
    exit 1
  fi
  echo "SKIP: $* (in CI this fails)"
  exit "$skip_status"
}
