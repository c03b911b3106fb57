// The program that carries a precompiled header for programs (g++ needs -fPIE for them, -fPIC for libraries).
int main() { return 0; }
