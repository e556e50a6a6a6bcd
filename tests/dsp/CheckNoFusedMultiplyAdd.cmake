# Fails when the disassembly of LIBRARY holds a fused multiply-add: the
# filters must round every product and every sum on its own.
# cmake -DOBJDUMP=<objdump> -DLIBRARY=<library> -P CheckNoFusedMultiplyAdd.cmake
execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${LIBRARY}
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} failed on ${LIBRARY}: ${errors}")
endif()
# An empty or foreign listing would pass trivially: insist on the multiplies.
if(NOT listing MATCHES "mulps")
  message(FATAL_ERROR "no mulps in the disassembly of ${LIBRARY}: is this the right file?")
endif()
string(REGEX MATCHALL "[^\n]*[ \t]vfn?m(add|sub)[^\n]*" fused "${listing}")
if(fused)
  list(LENGTH fused count)
  list(JOIN fused "\n" lines)
  message(FATAL_ERROR "${count} fused multiply-add instructions in ${LIBRARY}:\n${lines}")
endif()
