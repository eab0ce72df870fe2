// A program linked against the compiler's runtime DLLs, which the import
// check must reject.
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    std::string name = argc > 0 ? argv[0] : "";
    std::cout << name.size() << '\n';
    return 0;
}
