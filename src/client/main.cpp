// Until the client program lands: start the library's runtime, log, and exit cleanly.
#include "RtDebug.h"

int main() {
    RT_INFO_TRACE("confdesk starting");
    return 0;
}
