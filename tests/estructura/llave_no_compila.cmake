# Each snippet of tests/fixtures/llave/ named falla_*.cpp must not compile, and for the
# reason its first line gives ("// espera: <words of the compiler's error>");
# compila_*.cpp must compile, so that a failure is the key's and not the
# setup's. Run by ctest with CXX, the compiler, and FLAGS, the include
# folders and definitions of a library that includes platform/db.
file(GLOB _trozos "${TROZOS}/*.cpp")
file(STRINGS "${FLAGS}" _banderas)
set(_fallas "")
foreach(_t IN LISTS _trozos)
  get_filename_component(_nombre "${_t}" NAME)
  file(STRINGS "${_t}" _espera LIMIT_COUNT 1 REGEX "^// espera: ")
  string(REPLACE "// espera: " "" _espera "${_espera}")
  execute_process(COMMAND ${CXX} -std=gnu++20 -fPIC -fsyntax-only ${_banderas} "${_t}"
                  RESULT_VARIABLE _rc ERROR_VARIABLE _err OUTPUT_QUIET)
  if(_nombre MATCHES "^compila_")
    if(NOT _rc EQUAL 0)
      list(APPEND _fallas "${_nombre} no compila:\n${_err}")
    endif()
  elseif(_rc EQUAL 0)
    list(APPEND _fallas "${_nombre} compila: la llave de la grabación se hizo fuera de su casa")
  elseif(NOT _err MATCHES "${_espera}")
    list(APPEND _fallas "${_nombre} no compila, pero no por \"${_espera}\":\n${_err}")
  endif()
endforeach()
list(LENGTH _trozos _cuantos)
if(_cuantos LESS 2)
  message(FATAL_ERROR "no se encontraron los trozos de ${TROZOS}")
endif()
if(_fallas)
  string(REPLACE ";" "\n\n" _texto "${_fallas}")
  message(FATAL_ERROR "${_texto}")
endif()
message(STATUS "${_cuantos} trozos: cada llave falsa rechazada por el compilador")
