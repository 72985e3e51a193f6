'use strict';

module.exports = function(app) {
  return new Handler(app);
};

var Handler = function(app) {
  this.app = app;
};

function body(msg) {
  var copy = {};
  Object.keys(msg).forEach(function(k) {
    if (k !== '__route__') copy[k] = msg[k];
  });
  return copy;
}

// Answers with the request's own body.
Handler.prototype.echo = function(msg, session, next) {
  next(null, body(msg));
};

// Answers, then pushes the request's body on "onPush" (or "onProto" with
// protobuf) to this session.
Handler.prototype.push = function(msg, session, next) {
  var app = this.app;
  var route = msg.proto ? 'onProto' : 'onPush';
  var payload = msg.proto ? msg.proto : body(msg);
  var uid = 'u' + session.id;
  session.bind(uid, function() {
    app.get('afterAnswer')(session.id, function() {
      app.get('channelService').pushMessageByUids(route, payload,
        [{ uid: uid, sid: app.getServerId() }]);
    });
    next(null, { code: 200 });
  });
};

// Answers, then kicks this session.
Handler.prototype.kick = function(msg, session, next) {
  var app = this.app;
  app.get('afterAnswer')(session.id, function() {
    app.get('sessionService').kickBySessionId(session.id, 'kicked by test');
  });
  next(null, { code: 200 });
};

// Never answers.
Handler.prototype.silent = function(msg, session, next) {
};

// The route whose answers the client drops.
Handler.prototype.log = function(msg, session, next) {
  next(null, { code: 200, logged: true });
};

// Request and answer both in protobuf.
Handler.prototype.proto = function(msg, session, next) {
  var reply = body(msg);
  reply.id = reply.id + 1;
  next(null, reply);
};
