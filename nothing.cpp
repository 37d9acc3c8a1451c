/*
 * Prints the monotonic clock in milliseconds, then calls SDL once.
 */
#include <SDL.h>
#include <cstdio>
#include <time.h>
int main() { timespec t; clock_gettime(CLOCK_MONOTONIC,&t); std::printf("%.2f\n", t.tv_sec*1e3+t.tv_nsec/1e6); return SDL_GetTicks() == 12345; }
