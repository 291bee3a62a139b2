/* Counts the frames a GL program shows: loaded with LD_PRELOAD, it wraps
 * glXSwapBuffers and eglSwapBuffers and keeps the count in the first 8 bytes
 * of the file named by SWAP_COUNT_FILE, which another process can read at any
 * time. Programs that look the functions up (dlsym, glXGetProcAddress,
 * eglGetProcAddress) get the wrappers too. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

typedef void* (*dlsym_fn)(void*, const char*);
typedef void* (*proc_fn)(const char*);
typedef void (*glx_swap_fn)(void*, unsigned long);
typedef unsigned (*egl_swap_fn)(void*, void*);

/* Stays null until count_frame maps the counter file, and the mapping is MAP_SHARED, so each
   increment lands in the file where another process can read it. */
static volatile uint64_t* counter;

/* This file defines dlsym itself, so a plain dlsym call would reach the wrapper below; dlvsym with
   RTLD_NEXT finds the next definition instead. The two version names are tried in turn, and the
   first that resolves is kept for later calls. */
static dlsym_fn real_dlsym(void) {
  static dlsym_fn found;
  if (!found) found = (dlsym_fn)dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.34");
  if (!found) found = (dlsym_fn)dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.2.5");
  return found;
}

/* The library's own function of that name. */
static void* real_function(const char* library, const char* name) {
  /* RTLD_NOLOAD returns a handle only if the library is already loaded, without loading it.
     Failing that, the library is loaded. If both fail, the lookup falls back to RTLD_NEXT. */
  void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
  if (!handle) handle = dlopen(library, RTLD_LAZY);
  return real_dlsym()(handle ? handle : RTLD_NEXT, name);
}

static void count_frame(void) {
  /* The file is opened lazily on the first frame. If SWAP_COUNT_FILE is unset or the open fails,
     the frame goes uncounted, and the next frame tries again. */
  if (!counter) {
    const char* name = getenv("SWAP_COUNT_FILE");
    int fd = name ? open(name, O_RDWR | O_CREAT, 0644) : -1;
    if (fd < 0) return;
    /* Setting the length to 8 makes the file big enough for the mapped counter. A file that
       already has 8 bytes keeps its count, a shorter one is zero-extended and a longer one is cut. */
    if (ftruncate(fd, 8) == 0) {
      void* map = mmap(NULL, 8, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
      if (map != MAP_FAILED) counter = (volatile uint64_t*)map;
    }
    /* The mapping stays valid after the descriptor is closed. */
    close(fd);
  }
  /* Relaxed ordering is enough, because readers only need the counter's value and nothing else is
     ordered by it. */
  if (counter) __atomic_add_fetch(counter, 1, __ATOMIC_RELAXED);
}

void glXSwapBuffers(void* display, unsigned long drawable) {
  static glx_swap_fn real;
  if (!real) real = (glx_swap_fn)real_function("libGLX.so.0", "glXSwapBuffers");
  /* The frame is counted before the real call. If the real function was not found, it is still
     counted but nothing is presented. */
  count_frame();
  if (real) real(display, drawable);
}

unsigned eglSwapBuffers(void* display, void* surface) {
  static egl_swap_fn real;
  if (!real) real = (egl_swap_fn)real_function("libEGL.so.1", "eglSwapBuffers");
  count_frame();
  /* Without a real function, 0 is returned. */
  return real ? real(display, surface) : 0;
}

/* These are declared here because the table in wrapped takes their addresses before their
   definitions. */
void* glXGetProcAddressARB(const char* name);
void* glXGetProcAddress(const char* name);
void* eglGetProcAddress(const char* name);

static void* wrapped(const char* symbol) {
  static const struct {
    const char* name;
    void* function;
  } own[] = {
      {"glXSwapBuffers", (void*)glXSwapBuffers},
      {"eglSwapBuffers", (void*)eglSwapBuffers},
      {"glXGetProcAddressARB", (void*)glXGetProcAddressARB},
      {"glXGetProcAddress", (void*)glXGetProcAddress},
      {"eglGetProcAddress", (void*)eglGetProcAddress},
  };
  /* A null symbol skips the loop and gives NULL. */
  for (size_t i = 0; symbol && i < sizeof own / sizeof own[0]; ++i)
    if (strcmp(symbol, own[i].name) == 0) return own[i].function;
  return NULL;
}

/* For any handle, the five wrapped names resolve to this file's functions, and every other name
   goes to the real dlsym. */
void* dlsym(void* handle, const char* symbol) {
  void* own = wrapped(symbol);
  return own ? own : real_dlsym()(handle, symbol);
}

static void* look_up(const char* library, const char* lookup, const char* name) {
  /* Wrapped names are answered first, so asking glXGetProcAddress for eglSwapBuffers or for itself
     still gives the wrapper. */
  void* own = wrapped(name);
  if (own) return own;
  /* Otherwise the library's own lookup function is called. If that function cannot be found, the
     result is NULL. */
  proc_fn real = (proc_fn)real_function(library, lookup);
  return real ? real(name) : NULL;
}

void* glXGetProcAddressARB(const char* name) { return look_up("libGLX.so.0", "glXGetProcAddressARB", name); }
void* glXGetProcAddress(const char* name) { return look_up("libGLX.so.0", "glXGetProcAddress", name); }
void* eglGetProcAddress(const char* name) { return look_up("libEGL.so.1", "eglGetProcAddress", name); }
