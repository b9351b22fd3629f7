// Entry point of the Tarnix program.
#include <clocale>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    // Texts follow the user's character set; numbers stay in the C locale everywhere.
    std::setlocale(LC_CTYPE, "");
    return 0;
}
