# Sourced: suite_env KIND sets the environment one build's tests run under (plain, asan, tsan),
# so the test command and the soak runs judge the suites alike.
suite_env() {
  unset ASAN_OPTIONS UBSAN_OPTIONS TSAN_OPTIONS
  case "$1" in
    plain) ;;
    asan)
      export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
      export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
      ;;
    # Any report fails its test. Suppressions only for reports inside a system library, with
    # the reason beside each.
    tsan) export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ;;
    *) echo "suite_env: unknown kind $1" >&2; return 2 ;;
  esac
}
