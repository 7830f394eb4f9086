// Owning handles for the SDL objects the engine makes (surfaces, GPU textures, sounds,
// fonts) and the window and renderer a host or a test makes: a handle frees its object with that object's own destroy function when it
// goes or is reset, so whatever holds one (a texture, a sound, the font cache) frees
// its SDL side with itself. Headers may hold these without including SDL: the types
// are only declared here, and each destroy is defined in a .cpp beside the SDL
// library it calls (windows, renderers, surfaces and textures in SdlHandle.cpp, sounds in the audio
// module, fonts in Label.cpp).
//
//   SurfaceHandle pixels(SDL_CreateRGBSurfaceWithFormat(...));  // freed on every path out
//   return pixels.release();                                     // unless handed on
#pragma once

#include <memory>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;
typedef struct _TTF_Font TTF_Font;

namespace engine {

// The destroy function of each kind of SDL object; a null pointer is never passed.
struct SdlDestroy {
    void operator()(SDL_Window* window) const;      // SDL_DestroyWindow
    void operator()(SDL_Renderer* renderer) const;  // SDL_DestroyRenderer
    void operator()(SDL_Surface* surface) const;    // SDL_FreeSurface
    void operator()(SDL_Texture* texture) const;    // SDL_DestroyTexture
    void operator()(Mix_Music* music) const;        // Mix_FreeMusic
    void operator()(Mix_Chunk* chunk) const;        // Mix_FreeChunk
    void operator()(TTF_Font* font) const;          // TTF_CloseFont
};

template <typename SdlObject>
using SdlHandle = std::unique_ptr<SdlObject, SdlDestroy>;

using WindowHandle = SdlHandle<SDL_Window>;
using RendererHandle = SdlHandle<SDL_Renderer>;
using SurfaceHandle = SdlHandle<SDL_Surface>;
using GpuTextureHandle = SdlHandle<SDL_Texture>;
using MusicHandle = SdlHandle<Mix_Music>;
using ChunkHandle = SdlHandle<Mix_Chunk>;
using FontHandle = SdlHandle<TTF_Font>;

}  // namespace engine
