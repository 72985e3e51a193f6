// The sound libraries, opened by the first sound loaded or played: OpenAL
// Soft (the mixer and the device) and libsndfile (Ogg Vorbis, MP3 and WAV
// decoding, with libvorbis, libmpg123 and libFLAC beneath it). A launch that
// plays nothing loads none of them. Every function of these libraries that
// the program calls is defined here; OpenAL's extension functions come
// through alcGetProcAddress.
#include <AL/al.h>
#include <AL/alc.h>
#include <sndfile.h>

#include "lazy/library.h"

namespace {
lazy::Library libopenal("libopenal.so.1");
lazy::Library libsndfile("libsndfile.so.1");
}  // namespace

// libopenal.so.1: devices and contexts
LUMIRA_LAZY_FUNCTION(libopenal, ALCdevice*, alcOpenDevice, (const ALCchar* devicename), (devicename))
LUMIRA_LAZY_FUNCTION(libopenal, ALCboolean, alcCloseDevice, (ALCdevice * device), (device))
LUMIRA_LAZY_FUNCTION(libopenal, ALCcontext*, alcCreateContext, (ALCdevice * device, const ALCint* attrlist),
                     (device, attrlist))
LUMIRA_LAZY_FUNCTION(libopenal, void, alcDestroyContext, (ALCcontext * context), (context))
LUMIRA_LAZY_FUNCTION(libopenal, ALCboolean, alcMakeContextCurrent, (ALCcontext * context), (context))
LUMIRA_LAZY_FUNCTION(libopenal, const ALCchar*, alcGetString, (ALCdevice * device, ALCenum param), (device, param))
LUMIRA_LAZY_FUNCTION(libopenal, ALCboolean, alcIsExtensionPresent, (ALCdevice * device, const ALCchar* extname),
                     (device, extname))
LUMIRA_LAZY_FUNCTION(libopenal, ALCvoid*, alcGetProcAddress, (ALCdevice * device, const ALCchar* funcname),
                     (device, funcname))
// libopenal.so.1: sources and buffers
LUMIRA_LAZY_FUNCTION(libopenal, ALboolean, alIsExtensionPresent, (const ALchar* extname), (extname))
LUMIRA_LAZY_FUNCTION(libopenal, ALenum, alGetError, (void), ())
LUMIRA_LAZY_FUNCTION(libopenal, void, alGenSources, (ALsizei n, ALuint* sources), (n, sources))
LUMIRA_LAZY_FUNCTION(libopenal, void, alDeleteSources, (ALsizei n, const ALuint* sources), (n, sources))
LUMIRA_LAZY_FUNCTION(libopenal, void, alGenBuffers, (ALsizei n, ALuint* buffers), (n, buffers))
LUMIRA_LAZY_FUNCTION(libopenal, void, alDeleteBuffers, (ALsizei n, const ALuint* buffers), (n, buffers))
LUMIRA_LAZY_FUNCTION(libopenal, void, alBufferData,
                     (ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei freq),
                     (buffer, format, data, size, freq))
LUMIRA_LAZY_FUNCTION(libopenal, void, alSourcef, (ALuint source, ALenum param, ALfloat value), (source, param, value))
LUMIRA_LAZY_FUNCTION(libopenal, void, alSource3f,
                     (ALuint source, ALenum param, ALfloat value1, ALfloat value2, ALfloat value3),
                     (source, param, value1, value2, value3))
LUMIRA_LAZY_FUNCTION(libopenal, void, alSourcefv, (ALuint source, ALenum param, const ALfloat* values),
                     (source, param, values))
LUMIRA_LAZY_FUNCTION(libopenal, void, alSourcei, (ALuint source, ALenum param, ALint value), (source, param, value))
LUMIRA_LAZY_FUNCTION(libopenal, void, alGetSourcei, (ALuint source, ALenum param, ALint* value), (source, param, value))
LUMIRA_LAZY_FUNCTION(libopenal, void, alSourcePlay, (ALuint source), (source))
LUMIRA_LAZY_FUNCTION(libopenal, void, alSourcePause, (ALuint source), (source))
LUMIRA_LAZY_FUNCTION(libopenal, void, alSourceStop, (ALuint source), (source))
LUMIRA_LAZY_FUNCTION(libopenal, void, alSourceQueueBuffers, (ALuint source, ALsizei nb, const ALuint* buffers),
                     (source, nb, buffers))
LUMIRA_LAZY_FUNCTION(libopenal, void, alSourceUnqueueBuffers, (ALuint source, ALsizei nb, ALuint* buffers),
                     (source, nb, buffers))

// libsndfile.so.1
LUMIRA_LAZY_FUNCTION(libsndfile, SNDFILE*, sf_open_virtual,
                     (SF_VIRTUAL_IO * sfvirtual, int mode, SF_INFO* sfinfo, void* user_data),
                     (sfvirtual, mode, sfinfo, user_data))
LUMIRA_LAZY_FUNCTION(libsndfile, int, sf_close, (SNDFILE * sndfile), (sndfile))
LUMIRA_LAZY_FUNCTION(libsndfile, sf_count_t, sf_readf_short, (SNDFILE * sndfile, short* ptr, sf_count_t frames),
                     (sndfile, ptr, frames))
LUMIRA_LAZY_FUNCTION(libsndfile, sf_count_t, sf_seek, (SNDFILE * sndfile, sf_count_t frames, int whence),
                     (sndfile, frames, whence))
LUMIRA_LAZY_FUNCTION(libsndfile, int, sf_command, (SNDFILE * sndfile, int command, void* data, int datasize),
                     (sndfile, command, data, datasize))
LUMIRA_LAZY_FUNCTION(libsndfile, const char*, sf_strerror, (SNDFILE * sndfile), (sndfile))
