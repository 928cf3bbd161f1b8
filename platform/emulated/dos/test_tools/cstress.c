/* A DOS program in C that computes for a while: 3000 lines formatted with
   sprintf and measured with strlen. It ends with 0 when the total length is
   right, 1 when it is not, 2 when a line does not begin as it should. */
#include <stdio.h>
#include <string.h>

int main()
{
    char text[80];
    long total;
    int i, n;
    total = 0;
    for (i = 0; i < 3000; ++i) {
        sprintf(text, "line %d of %d", i, 3000);
        n = strlen(text);
        if (strncmp(text, "line ", 5) != 0) return 2;
        total += n;
    }
    printf("total %ld\n", total);
    return total == 49890L ? 0 : 1;
}
