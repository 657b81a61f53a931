# cmake -DCTEST=... -DBUILD=... -P TestNames.cmake
# Fails when a test's name would differ from build to build or hide which case it runs: CTest
# lists a parameterised case under its printed value unless the suite names its cases, and an
# object prints as its bytes.  Every name is letters, digits and "_./-", and no case goes by
# its bare number.
execute_process(COMMAND ${CTEST} --test-dir ${BUILD} -N
                OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ctest -N failed in ${BUILD}")
endif()
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]*" lines "${listing}")
set(bad "")
set(count 0)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^Test +#[0-9]+: " "" name "${line}")
  math(EXPR count "${count} + 1")
  if(NOT name MATCHES "^[A-Za-z0-9_./-]+$" OR name MATCHES "/[0-9]+$")
    list(APPEND bad "${name}")
  endif()
endforeach()
# A listing that could not be read names no test, and would pass every name.
if(count EQUAL 0)
  message(FATAL_ERROR "no test is listed in ${BUILD}")
endif()
if(bad)
  list(JOIN bad "\n  " bad)
  message(FATAL_ERROR "tests whose names are not lasting case names:\n  ${bad}")
endif()
