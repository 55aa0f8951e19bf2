# Fails when a source of the portable core (console, engine, story) includes anything but the
# standard C++ library and the core's own headers, each layer only its own and those below it
# (story -> engine -> console): no POSIX or platform header may creep in, nor a front end.
#   cmake -DROOT=<checkout> -P core_is_portable.cmake
set(standard
  algorithm any array atomic bit bitset cassert cctype cerrno cfloat charconv chrono cinttypes
  climits cmath compare concepts cstddef cstdint cstdio cstdlib cstring ctime cwchar deque
  exception functional initializer_list iomanip ios iosfwd iostream istream iterator limits
  list map memory new numeric optional ostream queue random ranges ratio set source_location
  span sstream stdexcept string string_view system_error tuple type_traits typeinfo
  unordered_map unordered_set utility variant vector version)
set(bad "")
set(below_console "console")
set(below_engine "console|engine")
set(below_story "console|engine|story")
foreach(layer console engine story)
  file(GLOB_RECURSE sources "${ROOT}/src/${layer}/*.hpp" "${ROOT}/src/${layer}/*.cpp")
  foreach(source ${sources})
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${lines})
      if(line MATCHES "<([^>]+)>")
        list(FIND standard "${CMAKE_MATCH_1}" at)
        if(at EQUAL -1)
          list(APPEND bad "${source}: ${line}")
        endif()
      elseif(line MATCHES "\"([^\"]+)\"")
        if(NOT CMAKE_MATCH_1 MATCHES "^(${below_${layer}})/")
          list(APPEND bad "${source}: ${line}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n  " listing)
  message(FATAL_ERROR "the portable core includes what it may not:\n  ${listing}")
endif()
message(STATUS "the core includes only its own headers and the standard library")
