// The stb implementations the desktop takes from Debian's libstb (which the browser cannot link).
// The rectangle packer comes before the font rasteriser, which then packs with it.
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#define STB_PERLIN_IMPLEMENTATION
#include <stb_perlin.h>
// Debian ships the Vorbis decoder as a header that holds its implementation.
#include <stb_vorbis.h>
