# The help's example AI module as a source file: the block under "A small example" in the
# English help page on modules, its HTML escapes undone.
#   cmake -DHELP=assets/help/en_ai.htm -DOUT=greedy.c -P HelpExample.cmake
file(READ ${HELP} page)
string(FIND "${page}" "<h2>A small example</h2>" at)
if(at LESS 0)
  message(FATAL_ERROR "${HELP} has no example")
endif()
string(SUBSTRING "${page}" ${at} -1 page)
string(FIND "${page}" "<pre>" begin)
string(FIND "${page}" "</pre>" end)
math(EXPR begin "${begin} + 6")
math(EXPR length "${end} - ${begin}")
string(SUBSTRING "${page}" ${begin} ${length} code)
string(REPLACE "&lt;" "<" code "${code}")
string(REPLACE "&gt;" ">" code "${code}")
string(REPLACE "&quot;" "\"" code "${code}")
string(REPLACE "&amp;" "&" code "${code}")
file(WRITE ${OUT} "/* The example AI module of Quorvel's help (AI modules). Build it with\n   gcc -O2 -shared -fPIC -fvisibility=hidden -I /usr/include/quorvel greedy.c -o greedy.qai */\n${code}")
