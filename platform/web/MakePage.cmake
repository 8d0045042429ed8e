# cmake -DTEMPLATE=page.html -DSCRIPT=program.js -DMAP=map1.txt -DOUTPUT=page.html -P MakePage.cmake
#
# One page that holds everything: the program's script (with its WebAssembly
# inside) and the shipped map, so that it works from disk and asks for nothing.
file(READ ${TEMPLATE} page)
file(READ ${SCRIPT} script)
file(READ ${MAP} map HEX)
string(FIND "${script}" "</script" closing)
if(NOT closing EQUAL -1)
  message(FATAL_ERROR "${SCRIPT} holds </script and cannot go into a page as it is")
endif()
# The map goes in as hex, decoded once into its bytes as the page loads.
set(decoded "Uint8Array.from('${map}'.match(/../g) || [], (hex) => parseInt(hex, 16))")
string(REPLACE "@RAYCASTER_SCRIPT@" "var RaycasterShippedMap = ${decoded};\n${script}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
