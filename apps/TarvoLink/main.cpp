// TarvoLink: takes the haematology analyser's results off the serial line
// into the cell-data database.
#include "link/Startup.h"

int main(int argc, char **argv)
{
    return Startup::Main(argc, argv);
}
