"""The failures a test script gathers: each check that fails is printed at once and counted, so
that one run shows every fault, not only the first."""

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)
    return condition

