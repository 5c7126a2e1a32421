# Shared helpers of the program tests: shell scripts that run a built program on
# small files and compare what it prints and its exit status exactly.
#
# Source this file after setting `work` to the script's scratch directory. It
# provides the counters `passed`, `failed`, `skipped` and:
#   fail TEXT...     count a failure and print it
#   check NAME EXPECTED_STATUS EXPECTED_STDOUT EXPECTED_STDERR -- COMMAND...
#                    run COMMAND (standard input from in.txt in the current directory
#                    when it exists, else empty; time limit CHECK_TIMEOUT seconds,
#                    default 20) and compare status, standard output and standard
#                    error exactly; they stay in $work/out.txt and $work/err.txt.
#                    "run NAME ARGS..." as COMMAND runs $bin/NAME.
#   expect NAME CONDITION...
#                    count a pass when the command CONDITION succeeds, else a failure
#   finish LABEL     print the counts and return the script's status
passed=0
failed=0
skipped=0
nl=$'\n'

fail() {
  failed=$((failed + 1))
  echo "FAILED: $*"
}

check() {
  local name=$1 want_status=$2 want_out=$3 want_err=$4
  shift 5
  [ "$1" = run ] && set -- "$bin/$2" "${@:3}"
  local input=/dev/null
  [ -f in.txt ] && input=in.txt
  timeout "${CHECK_TIMEOUT:-20}" "$@" <"$input" >"$work/out.txt" 2>"$work/err.txt"
  local status=$?
  local got_out got_err
  got_out=$(cat "$work/out.txt"; printf x)
  got_err=$(cat "$work/err.txt"; printf x)
  if [ "$status" = "$want_status" ] && [ "$got_out" = "${want_out}x" ] &&
    [ "$got_err" = "${want_err}x" ]; then
    passed=$((passed + 1))
  else
    fail "$name"
    echo "  status $status (wanted $want_status)"
    printf '  stdout: %q\n  wanted: %q\n' "${got_out%x}" "$want_out"
    printf '  stderr: %q\n  wanted: %q\n' "${got_err%x}" "$want_err"
  fi
  rm -f in.txt
}

expect() {
  local name=$1
  shift
  if "$@"; then passed=$((passed + 1)); else fail "$name"; fi
}

# Ends the test: status 1 when a check failed, else 77 (ctest's SKIP_RETURN_CODE
# of these tests) when a part was skipped for want of its data, else 0.
finish() {
  echo "$1: $passed passed, $failed failed, $skipped skipped"
  [ "$failed" = 0 ] || return 1
  [ "$skipped" = 0 ] || exit 77
}
