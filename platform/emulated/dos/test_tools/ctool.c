/* A DOS program in C: writes its first argument into a file, reads the line
   back, prints it, reads a line typed at the console and prints it, and ends
   with the length of the file's line as its exit code (2, 3, 4 or 5 when a
   step fails). */
#include <stdio.h>
#include <string.h>

int main(argc, argv)
int argc;
char **argv;
{
    FILE *file;
    char line[80];
    int length;
    file = fopen("CTOOL.TXT", "w");
    if (file == 0) return 2;
    fprintf(file, "args %d %s\n", argc, argc > 1 ? argv[1] : "-");
    fclose(file);
    file = fopen("CTOOL.TXT", "r");
    if (file == 0) return 3;
    if (fgets(line, sizeof line, file) == 0) return 4;
    fclose(file);
    printf("read back: %s", line);
    length = strlen(line);
    if (fgets(line, sizeof line, stdin) == 0) return 5;
    printf("typed: %s", line);
    return length;
}
