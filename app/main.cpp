// Entry point of the Tarnix program.
int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    return 0;
}
