/* The exported interface as a C host sees it: the header compiles as C and
 * the small exports behave through the shared library. */
#include <stdio.h>
#include <string.h>

#include "obc64/obc64.h"

static int failures = 0;

#define CHECK(condition)                                              \
  do {                                                                \
    if (!(condition)) {                                               \
      fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #condition); \
      ++failures;                                                     \
    }                                                                 \
  } while (0)

int main(void) {
  uint32_t v1 = 0, v2 = 0;
  char text[5];
  CHECK(ObcRegister(&v1, &v2, text, (int32_t)sizeof text) == 1);
  CHECK(v1 == 0x0155AAFFu && v2 == 0x7FFFFCu);
  CHECK(strcmp(text, "text") == 0);

  char* block = (char*)ObcMalloc(3);
  CHECK(block != NULL);
  memcpy(block, "ab", 3);
  CHECK(ObcStrlen(block) == 2);
  ObcFreeUtf8String(block);

  /* One function under three names. */
  {
    void (*free_block)(void*) = ObcFree;
    CHECK(free_block == ObcFreeDefinition);
    CHECK(free_block == ObcFreeUtf8String);
  }

  if (failures == 0) printf("obc64 C interface: all checks passed\n");
  return failures == 0 ? 0 : 1;
}
