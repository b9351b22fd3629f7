// A main-window file that writes a command id as a number; baud rates with separators pass.
int rate_of(int index) { return index == 0 ? 57'600 : 38'400; }
bool is_import(int command) {
    switch (command) {
    case 32831:
        return true;
    }
    return false;
}
