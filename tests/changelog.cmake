# The newest release's entry of CHANGELOG.md is the version and date the project line gives, so
# that a release never goes out with the notes of the one before.
#
#   cmake -DCHANGELOG=CHANGELOG.md -DVERSION=2.0 -DDATE=2026-12-24 -P changelog.cmake
# Above it an "## Unreleased" entry may gather what the next release will hold.
file(STRINGS ${CHANGELOG} headings REGEX "^## ")
list(GET headings 0 newest)
if(newest STREQUAL "## Unreleased")
  list(GET headings 1 newest)
endif()
if(NOT newest STREQUAL "## ${VERSION} - ${DATE}")
  message(FATAL_ERROR "the newest entry of ${CHANGELOG} is \"${newest}\", "
                      "not \"## ${VERSION} - ${DATE}\"")
endif()
