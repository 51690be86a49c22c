// JavaScript the module links: SDL's browser audio calls autoResumeAudioContext
// and dynCall from its own inline JavaScript, which declares no dependencies,
// so the page's start-up names them here.
mergeInto(LibraryManager.library, {
  moonbay_link_sdl_audio_support__deps: ['$autoResumeAudioContext', '$dynCall'],
  moonbay_link_sdl_audio_support: function () {},
});
