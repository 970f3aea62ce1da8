// Linked with every object of the store and nothing but Qt Core (see src/CMakeLists.txt).
int main() { return 0; }
