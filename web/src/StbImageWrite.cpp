// The desktop links Debian's libstb for the PNG writer; the browser build compiles its one part.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
