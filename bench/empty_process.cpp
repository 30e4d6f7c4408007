// An empty process, built and linked like the reader: the floor under any
// start-up, which the start-up row subtracts from each side.
int main() { return 0; }
