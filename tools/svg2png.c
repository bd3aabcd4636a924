/* Rasterises SVG files the way the game does (SDL2_image, nanosvg) so the art can be checked.
 * Build: cc -O2 -o /tmp/svg2png tools/svg2png.c $(pkg-config --cflags --libs SDL2_image)
 * Use:   svg2png SCALE in.svg out.png [in2.svg out2.png ...]
 * SCALE multiplies the root element's width and height (1 = game size). */
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int root_size(const char *path, double *w, double *h) {
    FILE *f = fopen(path, "rb");
    if (!f) return 0;
    char buf[8193];
    size_t n = fread(buf, 1, 8192, f);
    fclose(f);
    buf[n] = 0;
    char *svg = strstr(buf, "<svg");
    if (!svg) return 0;
    char *end = strchr(svg, '>');
    if (!end) return 0;
    *end = 0;
    char *pw = strstr(svg, " width=\"");
    char *ph = strstr(svg, " height=\"");
    if (!pw || !ph) return 0;
    *w = atof(pw + 8);
    *h = atof(ph + 9);
    return *w > 0 && *h > 0;
}

int main(int argc, char **argv) {
    if (argc < 4 || argc % 2) {
        fprintf(stderr, "use: %s SCALE in.svg out.png [...]\n", argv[0]);
        return 2;
    }
    double scale = atof(argv[1]);
    int failed = 0;
    for (int i = 2; i + 1 < argc; i += 2) {
        double w, h;
        if (!root_size(argv[i], &w, &h)) {
            fprintf(stderr, "%s: no numeric width/height\n", argv[i]);
            failed = 1;
            continue;
        }
        SDL_RWops *rw = SDL_RWFromFile(argv[i], "rb");
        SDL_Surface *s = rw ? IMG_LoadSizedSVG_RW(rw, (int)(w * scale + 0.5), (int)(h * scale + 0.5)) : NULL;
        if (rw) SDL_RWclose(rw);
        if (!s) {
            fprintf(stderr, "%s: %s\n", argv[i], IMG_GetError());
            failed = 1;
            continue;
        }
        if (IMG_SavePNG(s, argv[i + 1]) != 0) {
            fprintf(stderr, "%s: %s\n", argv[i + 1], IMG_GetError());
            failed = 1;
        }
        SDL_FreeSurface(s);
    }
    return failed;
}
