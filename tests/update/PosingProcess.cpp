// Stays until it is ended, whatever its arguments: a process that poses as another by its command line.
#include <unistd.h>

int main()
{
    for (;;)
        ::pause();
}
