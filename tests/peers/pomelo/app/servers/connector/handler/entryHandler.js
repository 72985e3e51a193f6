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

// The protobuf body of a "Nest" route (serverProtos.json) whose messages nest
// `levels` deep, the route's own message being the first: each holds the next
// as its field 1. Written from the outside in, without recursion, so that any
// depth can be sent.
function nestedBody(levels) {
  var varintSize = function(n) {
    var size = 1;
    for (; n >= 128; n = Math.floor(n / 128)) size++;
    return size;
  };
  // lengths[k]: the body length of a message with k levels below it.
  var lengths = [0];
  for (var k = 1; k < levels; k++) {
    lengths.push(1 + varintSize(lengths[k - 1]) + lengths[k - 1]);
  }
  var out = Buffer.alloc(lengths[levels - 1]);
  var pos = 0;
  for (var k = levels - 2; k >= 0; k--) {
    out[pos++] = 0x0a;  // field 1, length-delimited
    var n = lengths[k];
    for (; n >= 128; n = Math.floor(n / 128)) out[pos++] = (n % 128) | 0x80;
    out[pos++] = n;
  }
  return { __raw: out.toString('base64') };
}

// {levels, push}: answers with a body nested `levels` deep or, with push,
// answers {} and pushes that body on "onNest" to this session.
Handler.prototype.nest = function(msg, session, next) {
  var body = nestedBody(msg.levels);
  if (!msg.push) {
    next(null, body);
    return;
  }
  var app = this.app;
  var uid = 'u' + session.id;
  session.bind(uid, function() {
    app.get('afterAnswer')(session.id, function() {
      app.get('channelService').pushMessageByUids('onNest', body,
        [{ uid: uid, sid: app.getServerId() }]);
    });
    next(null, {});
  });
};
