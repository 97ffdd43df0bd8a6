#include <cstdio>

int main() {
    std::printf("morvane-cli %s\n", MORVANE_VERSION);
    return 0;
}
