// A script file that writes command ids as unsigned and long numbers.
const unsigned kTargets[] = {33546u, 33547UL};
