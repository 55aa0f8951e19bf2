"""The failures a test script gathers: each check that fails is printed at once and counted, so
that one run shows every fault, not only the first."""

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)
    return condition


def expected_to_fail(reason, test, *args):
    """Runs test(*args), which is known to fail for `reason`: its failures are reported and not
    counted. Once it passes, that is a failure of its own, so that the mark cannot outlive the
    fault."""
    before = len(failures)
    test(*args)
    if len(failures) > before:
        del failures[before:]
        print(f"expected failure: {reason}")
    else:
        check(False, f"passes, though marked as expected to fail ({reason}): drop the mark")
