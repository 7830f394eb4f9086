/*
 * Forwards each deletion a handle makes to the matching SDL call; the pointer's type alone picks
 * which overload runs.
 */
#include "engine/base/SdlHandle.h"

#include <SDL.h>

namespace engine {

void SdlDestroy::operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }

void SdlDestroy::operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }

void SdlDestroy::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

void SdlDestroy::operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }

}  // namespace engine
