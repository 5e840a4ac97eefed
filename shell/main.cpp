// qvShell's entry point. The main window is not built yet: the program says so and ends.
#include <cstdio>

int main()
{
    std::puts("Quorvale: the main window is not available yet in this build.");
    return 0;
}
